import type { FastifyInstance, FastifyReply, FastifyRequest } from 'fastify';
import { z } from 'zod';
import { approvalPage, resultPage } from '../auth/signInPages.js';
import { STATE_PATTERN } from '../auth/signInAttempts.js';
import { bearerToken } from '../http/authenticate.js';
import { API_PREFIX, type AppContext } from '../http/context.js';
import { PAGE_HEADERS } from '../http/html.js';
import { id } from '../http/schemas.js';
import { parse } from '../http/validate.js';

const CALLBACK_PATH = '/auth/feishu/callback';
const AUTHORIZE_PATH = '/auth/feishu/authorize';

const state = z.string().regex(STATE_PATTERN, 'must be 6 to 64 characters of 0-9 and a-z');
const StartQuery = z.object({ state, redirect: z.string().max(2048) });
const AuthorizeForm = z.object({ state, redirect: z.string().max(2048), userId: id });
const CallbackQuery = z.object({ state, code: z.string().min(1).max(128) });
const PollQuery = z.object({ state });

const isLoopback = (address: string | undefined) =>
  address === '127.0.0.1' || address === '::1' || address === '::ffff:127.0.0.1';

/** The sign-in stand-in only returns to this server's own callback, never to another site. */
function isOwnCallback(request: FastifyRequest, redirect: string): boolean {
  let url: URL;
  try {
    url = new URL(redirect);
  } catch {
    return false;
  }
  return (
    url.protocol === `${request.protocol}:` &&
    url.host === request.host &&
    url.pathname === API_PREFIX + CALLBACK_PATH &&
    url.search === '' &&
    url.hash === '' &&
    url.username === '' &&
    url.password === ''
  );
}

const sendPage = (reply: FastifyReply, status: number, body: string) => reply.code(status).headers(PAGE_HEADERS).send(body);

/**
 * Sign-in without the outside identity service: `/auth/feishu` shows a local page where a
 * person on this machine picks a demo user and approves; the callback completes the attempt,
 * and `/auth/poll` then hands the pet a fresh token once. Also the console hand-off and sign-out.
 */
export function publicAuthRoutes(app: FastifyInstance, { stores, signIn, clock }: AppContext): void {
  app.get('/auth/feishu', async (request, reply) => {
    if (!isLoopback(request.socket.remoteAddress)) return sendPage(reply, 403, resultPage('无法登录', '只能在运行服务器的这台电脑上登录。'));
    const query = StartQuery.safeParse(request.query);
    if (!query.success) return sendPage(reply, 400, resultPage('无法登录', '登录链接不完整或已损坏。'));
    if (!isOwnCallback(request, query.data.redirect)) {
      return sendPage(reply, 400, resultPage('无法登录', '登录链接的回调地址不属于本服务器。'));
    }
    signIn.open(query.data.state);
    if (!signIn.isPending(query.data.state)) return sendPage(reply, 410, resultPage('登录已过期', '请回到桌宠重新点击登录。'));
    const users = stores.users.list(1000).filter((user) => user.isActive);
    return sendPage(reply, 200, approvalPage(query.data.state, query.data.redirect, users, API_PREFIX + AUTHORIZE_PATH));
  });

  app.post(AUTHORIZE_PATH, async (request, reply) => {
    if (!isLoopback(request.socket.remoteAddress)) return sendPage(reply, 403, resultPage('无法登录', '只能在运行服务器的这台电脑上登录。'));
    const form = AuthorizeForm.safeParse(request.body);
    if (!form.success || !isOwnCallback(request, form.data.redirect)) {
      return sendPage(reply, 400, resultPage('无法登录', '授权请求不完整或已损坏。'));
    }
    const user = stores.users.get(form.data.userId);
    if (!user?.isActive) return sendPage(reply, 400, resultPage('无法登录', '没有这个账号。'));
    const code = signIn.issueCode(form.data.state, user.id);
    if (!code) return sendPage(reply, 410, resultPage('登录已过期', '请回到桌宠重新点击登录。'));
    const target = new URL(form.data.redirect);
    target.searchParams.set('code', code);
    target.searchParams.set('state', form.data.state);
    return reply.redirect(target.toString(), 303);
  });

  app.get(CALLBACK_PATH, async (request, reply) => {
    const query = CallbackQuery.safeParse(request.query);
    if (!query.success || !signIn.redeem(query.data.code, query.data.state)) {
      return sendPage(reply, 400, resultPage('登录失败', '授权码无效或已过期，请回到桌宠重新登录。'));
    }
    return sendPage(reply, 200, resultPage('登录成功', '可以关掉这个页面，回到桌宠了。'));
  });

  app.get('/auth/poll', async (request) => {
    const { state: value } = parse(PollQuery, request.query, 'query');
    const result = signIn.poll(value);
    if (result.status !== 'completed') return { status: result.status };
    const user = stores.users.get(result.userId);
    if (!user?.isActive) return { status: 'expired' };
    const token = stores.tokens.issue(user.id, 'api', clock());
    return { status: 'completed', user: { sub: user.id, name: user.name, levelKey: user.levelKey }, token };
  });
}

export function sessionRoutes(app: FastifyInstance, { stores, clock }: AppContext): void {
  app.post('/auth/handoff', async (request) => {
    parse(z.object({}).optional(), request.body, 'body');
    return { state: stores.handoffs.grant(request.actor.id, clock()) };
  });

  /** Revokes the token that the request carries. */
  app.post('/auth/logout', async (request) => {
    stores.tokens.revoke(bearerToken(request)!, clock());
    return { ok: true };
  });
}
