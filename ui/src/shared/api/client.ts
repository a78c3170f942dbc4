// The one request path to the project server: JSON over HTTP with the bearer
// token, a 15000 ms timer per attempt and one immediate retry when the
// request got no answer at all and sending it again cannot do harm: a GET, or
// any request whose connection was refused before it was sent. A transition,
// check-in or chat message whose connection dropped after sending may have
// been applied by the server, so it is not sent a second time.
import { authToken } from './auth-token';
import { apiBaseUrl } from '../storage/server-addresses';
import { ApiAddressError, ApiBodyError, ApiStatusError, ApiTransportError, errorMessage } from './errors';
import { isAllowedServerAddress } from '../storage/server-address-policy';

export const REQUEST_TIMEOUT_MS = 15000;
const ATTEMPTS = 2;

export interface FetchApiOptions {
  method?: string;
  /** JSON text. */
  body?: string;
  /** The caller's cancellation; when given, it replaces the request timer. */
  signal?: AbortSignal;
  /**
   * A bound of its own for a request under the caller's signal: its expiry
   * fails the request with a timeout, unlike the caller's cancellation.
   */
  boundMs?: number;
  /** 'once' never sends the request a second time, not even after a refused connection. */
  attempts?: 'once' | 'retry-when-safe';
  /** The bearer token to send instead of the stored one (one that has just been removed). */
  token?: string;
}

export interface ApiClientDependencies {
  /** The API base URL for a request made now. */
  baseUrl(): string;
  token(): Promise<string | null>;
  fetch?: typeof fetch;
  timeoutMs?: number;
}

export interface ApiClient {
  fetchApi<T = unknown>(path: string, options?: FetchApiOptions): Promise<T>;
  postApi<T = unknown>(path: string, body: unknown, signal?: AbortSignal): Promise<T>;
}

const isAbort = (error: unknown) => error instanceof Error && error.name === 'AbortError';

// Error codes (Node's fetch reports them as the cause) that mean the request
// never left this machine. A browser's fetch says nothing of the kind, so
// there only a GET is repeated.
const NOT_SENT_CODES = new Set(['ECONNREFUSED', 'ENOTFOUND', 'EAI_AGAIN', 'EHOSTUNREACH', 'ENETUNREACH']);

function neverSent(error: unknown): boolean {
  let cause: unknown = error;
  for (let depth = 0; depth < 4 && cause instanceof Error; depth++) {
    const code = (cause as Error & { code?: unknown }).code;
    if (typeof code === 'string' && NOT_SENT_CODES.has(code)) return true;
    cause = cause.cause;
  }
  return false;
}

export function createApiClient(deps: ApiClientDependencies): ApiClient {
  const timeoutMs = deps.timeoutMs ?? REQUEST_TIMEOUT_MS;

  async function fetchApi<T>(path: string, options: FetchApiOptions = {}): Promise<T> {
    const send = deps.fetch ?? globalThis.fetch;
    const base = deps.baseUrl();
    if (!isAllowedServerAddress(base)) throw new ApiAddressError();
    const url = base + path;
    const token = options.token ?? (await deps.token());
    const headers: Record<string, string> = { 'Content-Type': 'application/json' };
    if (token) headers.Authorization = `Bearer ${token}`;

    const method = options.method ?? 'GET';
    const attempts = options.attempts === 'once' ? 1 : ATTEMPTS;
    const limitMs = options.signal ? options.boundMs : timeoutMs;
    for (let attempt = 1; ; attempt++) {
      const timer = limitMs === undefined ? null : new AbortController();
      let timedOut = false;
      const timeout = timer && setTimeout(() => ((timedOut = true), timer.abort()), limitMs);
      const stopFollowing = timer && options.signal ? follow(options.signal, timer) : null;
      let response: Response;
      try {
        response = await send(url, {
          method,
          headers,
          body: options.body,
          signal: timer?.signal ?? options.signal,
        });
      } catch (error) {
        if (timeout) clearTimeout(timeout);
        stopFollowing?.();
        if (options.signal?.aborted || (isAbort(error) && !timedOut)) throw error;
        const failure = new ApiTransportError(timedOut ? 'timeout' : 'connection', { cause: error });
        if (attempt >= attempts || (method !== 'GET' && !neverSent(error))) throw failure;
        console.warn(`fetchApi retry ${attempt} for ${path}:`, errorMessage(failure));
        continue;
      }
      if (timeout) clearTimeout(timeout);
      stopFollowing?.();
      return (await readAnswer(response)) as T;
    }
  }

  return {
    fetchApi,
    postApi: (path, body, signal) => fetchApi(path, { method: 'POST', body: JSON.stringify(body), signal }),
  };
}

/** Cancels `target` when `source` is cancelled; returns the function that stops listening. */
function follow(source: AbortSignal, target: AbortController): () => void {
  const cancel = () => target.abort(source.reason);
  if (source.aborted) cancel();
  source.addEventListener('abort', cancel);
  return () => source.removeEventListener('abort', cancel);
}

async function readAnswer(response: Response): Promise<unknown> {
  if (!response.ok) {
    const text = await response.text().catch(() => '');
    throw new ApiStatusError(response.status, text || response.statusText);
  }
  const text = await response.text().catch(() => '');
  try {
    return JSON.parse(text);
  } catch {
    throw new ApiBodyError(response.status);
  }
}

const client = createApiClient({ baseUrl: apiBaseUrl, token: () => authToken.get() });

export const fetchApi = client.fetchApi;
export const postApi = client.postApi;
