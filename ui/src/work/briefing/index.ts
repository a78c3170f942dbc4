export { BriefingPanel } from './BriefingPanel';
export { CheckinPanel } from './CheckinPanel';
