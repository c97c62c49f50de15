%; For systems listed in the nodelist.
Your request for %request: %status.
-- %system
