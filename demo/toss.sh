#!/bin/sh
# Tosses the mail that arrived.
echo toss "$@"
