// Every view, dialog and menu at the usual window size and maximised, in both languages.
import { layoutSuite } from './lib/layout-suite';

layoutSuite([
  [1180, 760],
  [1920, 1080],
]);
