export const DEMO_USAGE = `demo commands (they change the data file; a running server sends the events within a second):
  demo list [user]                  open tasks, of one user or of everybody
  demo assign <user> [title]        create a task for the user            -> task.assigned
  demo reassign <task-id> <user>    give an existing task to the user     -> task.reassigned (task.assigned if it had nobody)
  demo status <task-id> <STATUS>    set TODO|DOING|REVIEW|BLOCKED|DONE    -> task.statusChanged
  demo deadline <task-id>           make it due tomorrow and warn         -> deadline.approaching`;
