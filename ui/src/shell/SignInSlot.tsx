// Where the sign-in screen goes while nobody is signed in. It fills the
// window; its content comes with the sign-in work.
export function SignInSlot() {
  return (
    <main className="sign-in-slot" data-testid="sign-in">
      <div className="sign-in-slot__card">
        <div className="sign-in-slot__icon">🐾</div>
        <p>请先登录</p>
      </div>
    </main>
  );
}
