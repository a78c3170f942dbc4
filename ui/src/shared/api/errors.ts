// The failures a project-server request ends with. Their message texts are
// what callers show after their own prefixes.

/** The server answered with a status outside 2xx. Never retried. */
export class ApiStatusError extends Error {
  constructor(
    readonly status: number,
    text: string,
  ) {
    super(`API ${status}: ${text}`);
    this.name = 'ApiStatusError';
  }
}

/** A 2xx answer whose body is not JSON. Never retried. */
export class ApiBodyError extends Error {
  constructor(readonly status: number) {
    super(`API ${status}: 服务器返回的内容无法解析`);
    this.name = 'ApiBodyError';
  }
}

export type TransportFailure = 'timeout' | 'connection';

/** The request got no answer: the server could not be reached, or the timer ran out. */
export class ApiTransportError extends Error {
  constructor(
    readonly failure: TransportFailure,
    options?: { cause?: unknown },
  ) {
    super(failure === 'timeout' ? '请求超时' : '无法连接服务器', options);
    this.name = 'ApiTransportError';
  }
}

/**
 * The API base URL is neither HTTPS nor on this machine: the bearer token
 * would cross the network in the clear, so nothing is sent.
 */
export class ApiAddressError extends Error {
  constructor() {
    super('服务器地址必须以 https:// 开头（本机地址除外）');
    this.name = 'ApiAddressError';
  }
}

/** The text a caller shows after its own prefix, for any failure. */
export const errorMessage = (error: unknown): string => (error instanceof Error ? error.message : String(error));
