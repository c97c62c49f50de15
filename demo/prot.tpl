%; For protected links.
%text 1 not on file
Your request for %request: %status.
