/** Pointer handlers that keep the mode bar on show while the pointer is over the pet, its panel or its menu. */
export interface HoverHandlers {
  onPointerEnter(): void;
  onPointerLeave(): void;
}
