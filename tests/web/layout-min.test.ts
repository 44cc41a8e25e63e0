// Every view, dialog and menu at the smallest window the launcher allows, in both languages.
import { layoutSuite } from './lib/layout-suite';

layoutSuite([[940, 620]]);
