"""Small pieces the content and play tools share (import with tools/ on sys.path)."""
