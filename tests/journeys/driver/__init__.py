"""The journey driver and the helpers the journeys share (tests/journeys/README.md)."""
