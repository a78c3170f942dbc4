import os from 'node:os';
import path from 'node:path';

export const APP_DIR_NAME = 'com.corvale.plumwick-pet-server';

/** `$XDG_DATA_HOME/<app>/server.sqlite`, falling back to `~/.local/share/<app>/server.sqlite`. */
export function defaultDataFile(env: NodeJS.ProcessEnv = process.env): string {
  const base = env.XDG_DATA_HOME && path.isAbsolute(env.XDG_DATA_HOME) ? env.XDG_DATA_HOME : path.join(os.homedir(), '.local', 'share');
  return path.join(base, APP_DIR_NAME, 'server.sqlite');
}

/** Update manifests live beside the data file unless a folder is given. */
export const defaultUpdatesDir = (dataFile: string): string => path.join(path.dirname(dataFile), 'updates');

/** The development certificate of the HTTPS listener, beside the data file (made by scripts/make-update-fixture.sh). */
export const defaultTlsDir = (dataFile: string): string => path.join(path.dirname(dataFile), 'development-tls');
