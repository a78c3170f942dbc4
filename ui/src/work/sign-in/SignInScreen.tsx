// The screen shown while nobody is signed in: a card in the middle of a
// backdrop that fills the window and takes every click.
import { useEffect, useRef, useState } from 'react';
import type { SignInFlow } from './sign-in-flow';
import { createPageSignInFlow } from './page-sign-in';
import './sign-in.css';

export interface SignInScreenProps {
  makeFlow?: (onWaiting: (waiting: boolean) => void) => SignInFlow;
}

export function SignInScreen({ makeFlow = createPageSignInFlow }: SignInScreenProps) {
  const [waiting, setWaiting] = useState(false);
  const flow = useRef<SignInFlow | null>(null);

  useEffect(() => {
    const current = makeFlow(setWaiting);
    flow.current = current;
    return () => {
      current.dispose();
      flow.current = null;
    };
  }, [makeFlow]);

  return (
    <main className="sign-in" data-testid="sign-in">
      <section className="sign-in__card" aria-labelledby="sign-in-title">
        <div className="sign-in__glyph" aria-hidden="true">
          🐾
        </div>
        <h1 id="sign-in-title" className="sign-in__title">
          欢迎，请用飞书登录
        </h1>
        <p className="sign-in__text">仅限澄川组飞书账号；登录后我会成为你的专属 PM 助手。</p>
        <button type="button" className="sign-in__button" disabled={waiting} onClick={() => flow.current?.start()}>
          {waiting ? '⏳ 等待飞书授权...' : '飞书登录'}
        </button>
        <p className="sign-in__footnote">无账号请联系管理员添加</p>
      </section>
    </main>
  );
}
