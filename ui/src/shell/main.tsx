import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from './App';
import { applySavedTheme } from '../shared/theme/apply-theme';
import '../shared/theme/theme.css';
import { exposeStoresToAutomation } from './automation-handle';

applySavedTheme();
exposeStoresToAutomation();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
