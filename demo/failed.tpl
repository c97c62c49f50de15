%; Sent back when a request from an unknown system fails.
Hello %sysop,
%line 1 Nothing called %request is available here.
%line 4 You asked for more files than one session allows.
%line 6 That is more bytes than one session allows.
Status: %status (%date %time)
-- %system, %mynode
