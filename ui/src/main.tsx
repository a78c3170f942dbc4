// Installs the entry point through which the host delivers events.
import './host/transport';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from './App';
import { exposeStoresToAutomation } from './automation-handle';
import { applySavedTheme } from './theme/apply-theme';
import './theme/theme.css';

applySavedTheme();
exposeStoresToAutomation();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
