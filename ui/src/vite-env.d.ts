/// <reference types="vite/client" />

interface ImportMetaEnv {
  readonly VITE_STATIC_DATA_BASE?: string;
  readonly VITE_COMMUNITY_MIRROR_BASE?: string;
  readonly VITE_WEB_FONT_BASE?: string;
  readonly VITE_WEB_FONT_FILES_BASE?: string;
}

interface ImportMeta {
  readonly env: ImportMetaEnv;
}
