// What the shell mounts while nobody is signed in.
export { SignInScreen } from './SignInScreen';
