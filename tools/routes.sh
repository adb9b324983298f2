#!/bin/sh
# Plays every autoplay route headless and says how far each got (see tools/routes/routes.py).
exec python3 "$(dirname "$0")/routes/routes.py" "$@"
