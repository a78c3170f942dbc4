import type { FastifyInstance, FastifyReply, FastifyRequest } from 'fastify';
import { z } from 'zod';
import { consolePage, signedOutPage } from '../console/consolePages.js';
import type { User } from '../domain/types.js';
import type { AppContext } from '../http/context.js';
import { PAGE_HEADERS } from '../http/html.js';

const SESSION_COOKIE = 'pw_console';
const ConsoleQuery = z.object({
  handoff: z.string().max(128).optional(),
  openTaskAudit: z.string().max(128).optional(),
  openFeedback: z.string().max(32).optional(),
  feedback: z.literal('sent').optional(),
});
const FeedbackForm = z.object({ text: z.string().trim().min(1).max(4000) });

const sendPage = (reply: FastifyReply, status: number, body: string) => reply.code(status).headers(PAGE_HEADERS).send(body);

/** The small web console: entered through a one-time hand-off value, then kept by a session cookie. */
export function consoleRoutes(app: FastifyInstance, { stores, clock }: AppContext): void {
  const sessionUser = (request: FastifyRequest): User | undefined => {
    const token = request.cookies[SESSION_COOKIE];
    const userId = token ? stores.tokens.userIdFor(token, 'console') : undefined;
    const user = userId ? stores.users.get(userId) : undefined;
    return user?.isActive ? user : undefined;
  };

  app.get('/', async (request, reply) => {
    const parsed = ConsoleQuery.safeParse(request.query);
    const query = parsed.success ? parsed.data : {};
    if (query.handoff) {
      const userId = stores.handoffs.consume(query.handoff, clock());
      if (!userId) return sendPage(reply, 401, signedOutPage('这个登录链接已经用过或已过期。'));
      const session = stores.tokens.issue(userId, 'console', clock());
      reply.setCookie(SESSION_COOKIE, session, { path: '/', httpOnly: true, sameSite: 'lax' });
      const rest = new URLSearchParams();
      if (query.openTaskAudit) rest.set('openTaskAudit', query.openTaskAudit);
      if (query.openFeedback) rest.set('openFeedback', query.openFeedback);
      // Drop the spent value from the address bar and the history.
      return reply.redirect(rest.size > 0 ? `/?${rest}` : '/', 303);
    }
    const user = sessionUser(request);
    if (!user) return sendPage(reply, 200, signedOutPage('还没有登录。'));
    const users = stores.users.list(10_000);
    const names = new Map(users.map((u) => [u.id, u.name]));
    const audited = query.openTaskAudit ? stores.tasks.get(query.openTaskAudit) : undefined;
    return sendPage(
      reply,
      200,
      consolePage({
        user,
        names,
        tasks: stores.tasks.list({ assigneeId: user.id, excludeArchived: true, limit: 5000, offset: 0 }).tasks,
        audit: query.openTaskAudit ? (audited ? { task: audited, history: stores.history.forTask(audited.id) } : 'missing') : undefined,
        feedback: query.openFeedback || query.feedback ? { sent: query.feedback === 'sent' } : undefined,
      }),
    );
  });

  app.post('/console/feedback', async (request, reply) => {
    const user = sessionUser(request);
    if (!user) return sendPage(reply, 401, signedOutPage('还没有登录。'));
    const form = FeedbackForm.safeParse(request.body);
    if (!form.success) return sendPage(reply, 400, signedOutPage('反馈内容不能为空，最多 4000 字。'));
    stores.pet.recordFeedback(user.id, form.data.text, clock());
    return reply.redirect('/?feedback=sent', 303);
  });

  app.post('/console/logout', async (request, reply) => {
    const token = request.cookies[SESSION_COOKIE];
    if (token) stores.tokens.revoke(token, clock());
    reply.clearCookie(SESSION_COOKIE, { path: '/' });
    return reply.redirect('/', 303);
  });
}
