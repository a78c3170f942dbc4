import { parseArgs } from 'node:util';
import { DEMO_USAGE } from './commands/demoUsage.js';
import { defaultDataFile } from './config/paths.js';

const USAGE = `usage: main.ts <command> [options]
  start [--host 127.0.0.1] [--port 4780] [--data <file>] [--updates <folder>] [--seed-large <n>] [--log]
        [--https-port <n>] [--tls <folder>]
        [--hostile <seed> [--canary <url>]]   answers with hostile data generated from <seed>
  token <user-login-or-id> [--data <file>]     prints "<user id> <token>"
  revoke <user-login-or-id> [--data <file>]    revokes all of the user's tokens
  ${DEMO_USAGE.replaceAll('\n', '\n  ')}
    (demo commands take --data <file> too)`;

function wholeNumber(text: string | undefined, name: string, min: number, max: number): number | undefined {
  if (text === undefined) return undefined;
  const value = Number(text);
  if (!/^\d+$/.test(text) || value < min || value > max) throw new Error(`--${name} must be a whole number from ${min} to ${max}`);
  return value;
}

async function main(argv: string[]): Promise<number> {
  const { values, positionals } = parseArgs({
    args: argv,
    allowPositionals: true,
    options: {
      host: { type: 'string', default: '127.0.0.1' },
      port: { type: 'string', default: '4780' },
      data: { type: 'string' },
      updates: { type: 'string' },
      'seed-large': { type: 'string' },
      log: { type: 'boolean', default: false },
      'https-port': { type: 'string' },
      tls: { type: 'string' },
      hostile: { type: 'string' },
      canary: { type: 'string' },
      help: { type: 'boolean', short: 'h' },
    },
  });
  const [command, ...rest] = positionals;
  const dataFile = values.data ?? defaultDataFile();
  if (values.help || !command) {
    console.log(USAGE);
    return values.help ? 0 : 2;
  }
  switch (command) {
    case 'start': {
      // Each command loads only what it needs, so the short ones start quickly.
      const { start } = await import('./commands/start.js');
      await start({
        host: values.host,
        port: wholeNumber(values.port, 'port', 0, 65535)!,
        dataFile,
        updatesDir: values.updates,
        seedLarge: wholeNumber(values['seed-large'], 'seed-large', 1, 1_000_000),
        log: values.log,
        httpsPort: wholeNumber(values['https-port'], 'https-port', 0, 65535),
        tlsDir: values.tls,
        hostileSeed: wholeNumber(values.hostile, 'hostile', 0, 2 ** 32 - 1),
        canary: values.canary,
      });
      return -1;
    }
    case 'token':
    case 'revoke': {
      if (!rest[0]) return (console.error(USAGE), 2);
      const { issueToken, revokeTokens } = await import('./commands/tokens.js');
      return command === 'token' ? issueToken(dataFile, rest[0]) : revokeTokens(dataFile, rest[0]);
    }
    case 'demo': {
      const { runDemo } = await import('./commands/demo.js');
      return runDemo(dataFile, rest);
    }
    default:
      console.error(USAGE);
      return 2;
  }
}

main(process.argv.slice(2)).then(
  (code) => {
    if (code >= 0) process.exitCode = code;
  },
  (error: Error) => {
    console.error(error.message);
    process.exitCode = 1;
  },
);
