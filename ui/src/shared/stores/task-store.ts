// The signed-in user's tasks as last polled, with the overdue count.
import { create } from 'zustand';
import type { Task } from '../api/records';

export interface TaskState {
  tasks: Task[];
  overdueCount: number;
  setTasks(tasks: Task[], overdueCount: number): void;
}

export const createTaskStore = () =>
  create<TaskState>()((set) => ({
    tasks: [],
    overdueCount: 0,
    setTasks: (tasks, overdueCount) => set({ tasks, overdueCount }),
  }));

export const useTaskStore = createTaskStore();
