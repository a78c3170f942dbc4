// The panel's shared controls: a titled row and an on-off switch.
export function Switch({ on, disabled, label, onChange }: { on: boolean; disabled?: boolean; label: string; onChange(on: boolean): void }) {
  return (
    <button
      type="button"
      role="switch"
      aria-checked={on === true}
      aria-label={label}
      disabled={disabled}
      className={`settings-switch${on ? ' settings-switch--on' : ''}`}
      onClick={() => onChange(!on)}
    >
      <span className="settings-switch__knob" />
    </button>
  );
}

export function Row({ title, description, children }: { title: string; description?: string; children: React.ReactNode }) {
  return (
    <div className="settings-row">
      <div className="settings-row__text">
        <div className="settings-row__title">{title}</div>
        {description && <div className="settings-row__description">{description}</div>}
      </div>
      {children}
    </div>
  );
}
