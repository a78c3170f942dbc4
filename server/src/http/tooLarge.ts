import type { FastifyInstance } from 'fastify';

/** How much of an over-long body is read and thrown away before the answer. */
export const DRAIN_LIMIT = 16 * 1024 * 1024;

/**
 * Answers a body over `bodyLimit` with 413 and a JSON error the client can
 * read. Answering before the client has finished sending would close the
 * connection under it, and the client would see a transport failure instead;
 * so the body is read and dropped first, up to `DRAIN_LIMIT`, beyond which the
 * connection is closed after all.
 */
export function answerTooLargeBodies(app: FastifyInstance, bodyLimit: number): void {
  app.addHook('preParsing', async (request, reply, payload) => {
    const declared = Number(request.headers['content-length']);
    if (!(declared > bodyLimit)) return payload;
    let read = 0;
    for await (const chunk of payload) {
      read += (chunk as Buffer).length;
      if (read > DRAIN_LIMIT) {
        reply.header('Connection', 'close');
        break;
      }
    }
    return reply.code(413).send({ error: `request body too large (limit ${bodyLimit} bytes)`, code: 'FST_ERR_CTP_BODY_TOO_LARGE' });
  });
}
