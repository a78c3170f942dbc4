import { buildServer } from '../app.js';
import { HostileAnswers } from '../hostile/hostileAnswers.js';
import { defaultTlsDir, defaultUpdatesDir } from '../config/paths.js';
import { openDatabase } from '../db/database.js';
import { refreshDemoDates, seedDemo } from '../seed/seedDemo.js';
import { seedLarge } from '../seed/seedLarge.js';
import { listenHttps } from '../tls/httpsListener.js';

export interface StartOptions {
  host: string;
  port: number;
  dataFile: string;
  updatesDir?: string;
  seedLarge?: number;
  /** Logs every request to the standard output. */
  log?: boolean;
  /** Also serves HTTPS on this port, with the certificate in `tlsDir`. */
  httpsPort?: number;
  tlsDir?: string;
  /** Answers with hostile data generated from this seed (a test of the pet). */
  hostileSeed?: number;
  /** Where the hostile payloads call if they ever run or load. */
  canary?: string;
}

/** Opens (and on first start seeds) the data file and serves until SIGINT or SIGTERM. */
export async function start(options: StartOptions): Promise<void> {
  const db = openDatabase(options.dataFile);
  const now = new Date();
  if (seedDemo(db, now)) console.log('Seeded the demo team.');
  else {
    const shifted = refreshDemoDates(db, now);
    if (shifted) console.log(`Moved the demo dates ${shifted} day(s) forward.`);
  }
  if (options.seedLarge) console.log(`Added ${seedLarge(db, options.seedLarge, now)} generated tasks.`);

  const updatesDir = options.updatesDir ?? defaultUpdatesDir(options.dataFile);
  const hostile =
    options.hostileSeed === undefined ? undefined : new HostileAnswers(options.hostileSeed, options.canary ?? 'http://127.0.0.1:9');
  if (hostile) console.log(`Hostile answers from seed ${options.hostileSeed}.`);
  const { app } = buildServer({ db, updatesDir, logger: options.log ?? false, hostile });
  const address = await app.listen({ host: options.host, port: options.port });
  console.log(`Plumwick pet server on ${address} (API ${address}/api)`);
  const https =
    options.httpsPort === undefined
      ? null
      : await listenHttps(app, { host: options.host, port: options.httpsPort, tlsDir: options.tlsDir ?? defaultTlsDir(options.dataFile) });
  if (https) console.log(`HTTPS on ${https.address} (API ${https.address}/api)`);
  console.log(`Data file: ${options.dataFile}`);
  console.log(`Update manifests: ${updatesDir}`);

  const stop = async () => {
    await https?.close();
    await app.close();
    db.close();
    process.exit(0);
  };
  process.once('SIGINT', stop);
  process.once('SIGTERM', stop);
}
