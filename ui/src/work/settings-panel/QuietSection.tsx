// The do-not-disturb group: the daily quiet hours and the current status,
// with the way out while quiet.
import { useState } from 'react';
import { dndActions } from '../../shared/quiet/page-quiet';
import { formatClock, formatUntil } from '../../shared/quiet/quiet-time';
import { useQuietStore } from '../../shared/quiet/quiet-watch';
import { readQuietClock, readQuietSettings, writeQuietClock, writeQuietHours } from '../../shared/storage/settings';
import { clockChoices } from './quiet-choices';
import { Row, Switch } from './settings-controls';

function ClockSelect({ edge, label }: { edge: 'start' | 'end'; label: string }) {
  const [minutes, setMinutes] = useState(() => readQuietClock(edge));
  return (
    <Row title={label}>
      <select
        aria-label={label}
        value={minutes}
        onChange={(event) => {
          const next = Number(event.target.value);
          writeQuietClock(edge, next);
          setMinutes(next);
        }}
      >
        {clockChoices(minutes).map((choice) => (
          <option key={choice} value={choice}>
            {formatClock(choice)}
          </option>
        ))}
      </select>
    </Row>
  );
}

export function QuietSection() {
  const [hoursOn, setHoursOn] = useState(() => readQuietSettings(Date.now()).hoursOn);
  const { quiet, until } = useQuietStore();
  return (
    <section data-testid="settings-quiet">
      <h4>免打扰</h4>
      <Row title="安静时段">
        <Switch
          label="安静时段"
          on={hoursOn}
          onChange={(on) => {
            writeQuietHours(on);
            setHoursOn(on);
          }}
        />
      </Row>
      <ClockSelect edge="start" label="开始" />
      <ClockSelect edge="end" label="结束" />
      <Row title={quiet && until !== null ? `免打扰中，${formatUntil(until, Date.now())} 结束` : '提醒已开启'}>
        {quiet && (
          <button type="button" onClick={dndActions['dnd-off']}>
            恢复提醒
          </button>
        )}
      </Row>
    </section>
  );
}
