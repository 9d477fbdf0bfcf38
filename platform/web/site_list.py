#!/usr/bin/env python3
"""Writes the site's list of files, site.json: each file's size, for the page's progress line, and the
files the service worker keeps for a visit without the network (all but those fetched on demand)."""
import json
import os
import sys

site = sys.argv[1]
# Fetched only when a video is saved; the service worker keeps them once they were.
on_demand = {'vendor'}
files = {}
for root, directories, names in os.walk(site):
    directories[:] = [d for d in directories if os.path.relpath(os.path.join(root, d), site) not in on_demand]
    for name in names:
        path = os.path.join(root, name)
        files[os.path.relpath(path, site)] = os.path.getsize(path)
files.pop('site.json', None)
kept = sorted(name for name in files if name != 'service_worker.js')
with open(os.path.join(site, 'site.json'), 'w') as out:
    json.dump({'files': files, 'kept': kept}, out, indent=1, sort_keys=True)
    out.write('\n')
