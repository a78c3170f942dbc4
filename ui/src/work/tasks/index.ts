// The my-tasks list and the to-estimate section, mounted by the window shell's task panel.
export { MyTasksPanel } from './MyTasksPanel';
export { ToEstimateSection } from './ToEstimateSection';
