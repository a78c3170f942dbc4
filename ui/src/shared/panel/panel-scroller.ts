// The scrolling body of the panel a view is shown in. A view with a long list
// of its own scrolls with the panel instead of inside it, so a panel has one
// scroll area; outside a panel (a test page) there is none and the view
// scrolls itself.
import { createContext, useContext } from 'react';

export const PanelScroller = createContext<HTMLElement | null>(null);

export const usePanelScroller = (): HTMLElement | null => useContext(PanelScroller);
