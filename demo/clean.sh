#!/bin/sh
# Cleans up before each event.
echo clean "$@"
