# The README that the Windows packages ship, made from the repository's README: its
# title and the introduction's paragraphs that name no scripts/ of the source tree, the
# opening for Windows users (the file `opening`), then the sections a Windows operator
# needs, each whole as the repository's README has it, "Keyburn on Windows" first. The
# sections about Linux, the source tree and its tools are left out. A section named
# here that the README no longer has stops the packaging.
#
#   awk -v opening=packaging/windows/README.opening.md -f user-readme.awk README.md

BEGIN {
  count = split("Keyburn on Windows|A first run, without a programmer|" \
                "Default manufacturer keys|Workfiles and settings|Production use|" \
                "A line of stations", wanted, "|")
}

function flush() {
  if (paragraph != "" && paragraph !~ /scripts\//) intro = intro paragraph "\n"
  paragraph = ""
}

# The title, then the introduction up to the first section; its fenced commands are
# the source tree's.
section == "" && /^```/ { fenced = !fenced; next }
section == "" && fenced { next }
section == "" && !/^## / {
  if ($0 == "") flush()
  else paragraph = paragraph $0 "\n"
  next
}
/^## / { flush(); section = substr($0, 4) }
{ text[section] = text[section] $0 "\n" }

END {
  printf "%s", intro
  while ((getline line < opening) > 0) print line
  print ""
  for (i = 1; i <= count; i++) {
    if (!(wanted[i] in text)) {
      print "user-readme.awk: README.md has no section \"" wanted[i] "\"" > "/dev/stderr"
      exit 1
    }
    printf "%s", text[wanted[i]]
  }
}
