// Every studio view, editor and dialog at the usual window size and maximised, in both
// languages of the frame around it.
import { layoutSuite } from './lib/layout-suite';

layoutSuite(
  [
    [1180, 760],
    [1920, 1080],
  ],
  true,
);
