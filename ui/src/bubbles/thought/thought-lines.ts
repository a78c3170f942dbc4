// What vu thinks while the assistant is answering; one line per cloud.
export const ANSWERING_LINES = ['vu在努力回答你！', '马上就好~', '答案快出来啦！', '别急~ vu在写呢', 'vu组织语言中...'] as const;

export function pickAnsweringLine(random: () => number): string {
  const index = Math.min(ANSWERING_LINES.length - 1, Math.floor(random() * ANSWERING_LINES.length));
  return ANSWERING_LINES[index];
}
