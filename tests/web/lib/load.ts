// The machine's load beside every page benchmark figure, as the other benchmarks print it: a
// figure means little without what else the machine was doing.
import os from 'node:os';

/** The load averages (1, 5, 15 minutes) as "load A B C". */
export const loadText = (): string => `load ${os.loadavg().map((l) => l.toFixed(2)).join(' ')}`;
