#!/bin/sh
# Packs the outgoing mail.
echo pack "$@"
