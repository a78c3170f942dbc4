// How a card words a task's estimate.
import type { Task } from '../../shared/api/records';

type EstimateFields = Pick<Task, 'estimatedDays' | 'estimatePending'>;

const isPresent = (value: number | null | undefined): value is number => value !== undefined && value !== null;

/** The meta row's "<n>天", or null when there is no estimate. */
export const metaEstimate = ({ estimatedDays }: EstimateFields): string | null =>
  isPresent(estimatedDays) ? `${estimatedDays}天` : null;

/** The "预估" detail row: the estimate, a proposal waiting for approval, or none. */
export function estimateText({ estimatedDays, estimatePending }: EstimateFields): string {
  if (isPresent(estimatedDays)) return `${estimatedDays} 天`;
  if (isPresent(estimatePending)) return `⏳ 待审 ${estimatePending} 天`;
  return '未预估';
}
