// Records as the core answers them live with the shared package; the launcher adds its views.
export type {
  Account,
  AppConfig,
  DeviceCodeInfo,
  InstalledMod,
  LaunchProgress,
  Loader,
  Profile,
  UpdateCheck,
} from '@quor/shared';

export type ViewId = 'home' | 'mods' | 'sync' | 'friends' | 'kilnworks' | 'settings';
