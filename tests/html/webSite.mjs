// Serves a test site folder (SITE/htdocs) with the real lighttpd on 127.0.0.1.
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { kSourceDir } from './galleryFixture.mjs';

const kSiteScript = join(kSourceDir, 'tests/support/web/lighttpd-site.sh');

/// Starts lighttpd for the site; the result carries the base address and stop().
export function startSite(site) {
  const state = join(site, 'state');
  const port = execFileSync('bash', [kSiteScript, 'start', site, state], { timeout: 30000 })
    .toString().trim();
  return {
    base: `http://127.0.0.1:${port}`,
    stop() { execFileSync('bash', [kSiteScript, 'stop', state], { timeout: 30000 }); },
  };
}
