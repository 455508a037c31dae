export interface FakeReply {
  value?: unknown;
  error?: string;
  hold?: boolean;
  delayMs?: number;
  match?: Record<string, unknown>;
  channel?: unknown[];
}
export type FakeScript = Record<string, FakeReply | FakeReply[]>;
export interface RecordedCall {
  kind: "command" | "shell";
  name: string;
  args: Record<string, unknown>;
  at: number;
}
export interface FakeShell {
  calls: RecordedCall[];
  script(name: string, reply: FakeReply | FakeReply[]): void;
  emit(event: string, payload?: unknown): boolean;
  isListening(event: string): boolean;
  callsTo(name: string): RecordedCall[];
  reset(): void;
}
export function installFakeShell(
  target?: typeof globalThis,
  script?: FakeScript | null,
  resolver?: (call: {
    kind: string;
    name: string;
    args: Record<string, unknown>;
  }) => FakeReply | undefined | Promise<FakeReply | undefined>,
): FakeShell;
