// Base addresses of the outside services the pages fetch from themselves. Build settings:
// a build may set them through VITE_STATIC_DATA_BASE, VITE_COMMUNITY_MIRROR_BASE,
// VITE_WEB_FONT_BASE and VITE_WEB_FONT_FILES_BASE (see vite.config.ts).
function base(value: string | undefined, fallback: string): string {
  return (value && value.length > 0 ? value : fallback).replace(/\/+$/, "");
}

export const services = Object.freeze({
  staticData: base(import.meta.env.VITE_STATIC_DATA_BASE, "https://ddragon.leagueoflegends.com"),
  communityMirror: base(
    import.meta.env.VITE_COMMUNITY_MIRROR_BASE,
    "https://raw.communitydragon.org",
  ),
});
