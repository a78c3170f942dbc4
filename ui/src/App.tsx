// Placeholder view until the pet and the window shell arrive.
export function App() {
  return null;
}
