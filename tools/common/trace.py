"""Reading the trace a headless run writes (JSON lines, see --trace)."""
import json


def read_trace(path):
    """The trace's events, in order. A line that is not JSON (a run cut off mid-line) is skipped;
    a missing or unreadable file gives no events, so the caller reports the run by its exit."""
    events = []
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                try:
                    events.append(json.loads(line))
                except ValueError:
                    pass
    except OSError:
        pass
    return events
