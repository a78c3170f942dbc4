// What vu says when clicked, by mood, with extra lines for managers.
import type { PetMood } from '../../shared/stores/pet-state-store';

export const CLICK_LINES: Record<PetMood, readonly string[]> = {
  happy: [
    '今天状态不错哦~ (≧▽≦)/',
    '任务都在掌握中，很棒~',
    '嘿嘿，进度超顺利的！٩(ˊᗜˋ*)و',
    '干得漂亮！奖励你一朵小花花🌸',
    '看起来一切都在正轨上~ ✧(≖ ◡ ≖✿)',
    '师兄今天好厉害呀！(ノ´▽`)ノ♪',
    '这个完成速度，绝了！Σ(っ°Д°;)っ',
    '太棒了！再这样下去vu要失业了呢~',
    '哼，不是因为你厉害才夸你的！(*/ω＼*)',
  ],
  anxious: [
    '有几个任务要超期了... (；′⌒`)',
    '亮红灯了哦，需要帮忙梳理吗？',
    '时间不够了... 要调整优先级吗？(´;ω;`)',
    '别慌别慌，深呼吸！先处理最紧急的 ε=(´ο｀*)))',
    '逾期了...vu替你着急 (╥_╥)',
    '再不动手就来不及了呀！Σ(°△°|||)',
    '呜呜，任务红了好几个了啦 (>_<)',
  ],
  sleepy: [
    '还在吗~ 休息一下也不错哦 (￣o￣) . z Z',
    '好久没动了...vu好无聊 (´-ω-`)',
    '我快睡着了...zzZ (∪.∪ )...zzz',
    '键盘都凉了...该回来啦！(ノ°ο°)ノ',
    '打个哈欠~ ふぁ～ (´〜`)ゞ',
    '摸鱼被vu发现了哦？(¬‿¬ )',
    '人呢？人呢？vu好孤单... (;´༎ρ༎`)',
    '再不回来，vu就自己玩去啦~ ╮(╯▽╰)╭',
  ],
  neutral: [
    '今天进度怎么样？(◕ᴗ◕✿)',
    '需要看看任务列表吗~',
    'vu在这儿守着呢！(｡•̀ᴗ-)✧',
    'Bug修了吗？（小声 (・_・;)',
    '喝杯水休息一下吧~ ☕',
    '有什么需要帮忙的嘛？(´・ω・`)',
    '啦啦啦~ 今天也要加油鸭！🦆',
    '代码写累了就看看vu嘛~ (≧∇≦)b',
    '师兄师兄，点我说话呀！(✿◠‿◠)',
    '哼！才不是在等你点我呢！(*/ω＼*)',
    '要不要双击打开面板看看呀~',
  ],
};

export type ManagerLevel = 'boss' | 'lead';

export const MANAGER_LINES: Record<ManagerLevel, Partial<Record<PetMood, readonly string[]>>> = {
  boss: {
    happy: [
      '团队今天效率很高！',
      '版本进度稳稳的~ 老板放心 (≧∇≦)b',
    ],
    anxious: [
      '这个Sprint进度偏慢了...',
      '有几个人过载了，要不要关注下？',
    ],
    neutral: [
      '要看看团队负载吗？',
      '双击看看管理概览吧~',
    ],
  },
  lead: {
    happy: [
      '组里今天都很给力！',
      '大家进度都挺顺的~ (≧▽≦)/',
    ],
    anxious: [
      '组里有人过载了，帮忙分一下？',
      '有待审批的任务哦~',
    ],
    neutral: [
      '看看组员负载吧~',
      '有新的提审等你确认~',
    ],
  },
};

/** The mood's lines, plus the lines for the user's manager level in that mood. */
export function clickLinesFor(mood: PetMood, levelKey: string | null | undefined): readonly string[] {
  const extra = levelKey === 'boss' || levelKey === 'lead' ? (MANAGER_LINES[levelKey][mood] ?? []) : [];
  return [...CLICK_LINES[mood], ...extra];
}

/** One of the lines, each as likely as the others; `random` is in [0, 1). */
export function pickClickLine(lines: readonly string[], random: () => number = Math.random): string {
  return lines[Math.min(lines.length - 1, Math.floor(random() * lines.length))];
}
