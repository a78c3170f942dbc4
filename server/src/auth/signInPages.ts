import type { User } from '../domain/types.js';
import { html, page } from '../http/html.js';

export function approvalPage(state: string, redirect: string, users: User[], authorizePath: string): string {
  return page(
    'Plumwick 登录',
    html`<h1>Plumwick 登录</h1>
<p class="muted">本地开发用的登录页，代替身份服务：选一个演示账号并同意授权。</p>
<form class="card" method="post" action="${authorizePath}">
<input type="hidden" name="state" value="${state}">
<input type="hidden" name="redirect" value="${redirect}">
${users.map(
  (user, i) =>
    html`<label class="user"><input type="radio" name="userId" value="${user.id}" ${i === 0 ? html`checked` : ''}> ${user.name} <span class="muted">${user.login} · ${user.level?.name ?? user.levelKey ?? ''}${user.group ? html` · ${user.group.name}` : ''}</span></label>`,
)}
<p><button type="submit">同意授权</button></p>
</form>`,
  );
}

export const resultPage = (title: string, text: string): string => page(title, html`<h1>${title}</h1><p>${text}</p>`);
