// The requests the reference server logged (started with `--log`): one JSON
// line when a request comes in and one when its answer is complete, paired by
// the request's id. A live event stream has no answer until it ends.

export interface LoggedRequest {
  method: string;
  url: string;
  /** The Host header the client sent. */
  host: string;
  /** Null while the answer is not complete. */
  status: number | null;
}

interface LogLine {
  reqId?: string;
  req?: { method: string; url: string; host: string };
  res?: { statusCode: number };
}

function parseLine(line: string): LogLine | null {
  try {
    return JSON.parse(line) as LogLine;
  } catch {
    return null;
  }
}

export function loggedRequests(output: string): LoggedRequest[] {
  const requests = new Map<string, LoggedRequest>();
  for (const line of output.split('\n')) {
    const entry = parseLine(line);
    if (!entry?.reqId) continue;
    if (entry.req) requests.set(entry.reqId, { method: entry.req.method, url: entry.req.url, host: entry.req.host, status: null });
    const request = requests.get(entry.reqId);
    if (entry.res && request) request.status = entry.res.statusCode;
  }
  return [...requests.values()];
}
