# The README that the package installs, made from the repository's README: the opening
# commands (the first fenced block) are for the source tree, so the file `opening`
# takes their place, and the paragraphs of the introduction that name scripts/ are
# left out. From the first "## " heading on, the README is copied as it is.
#
#   awk -v opening=packaging/README.installed.md -f installed-readme.awk README.md

function flush() {
  if (paragraph != "" && paragraph !~ /scripts\//) printf "%s\n", paragraph
  paragraph = ""
}

state == 0 && /^```/ {
  while ((getline line < opening) > 0) print line
  state = 1
  next
}
state == 0 { print; next }
state == 1 { if (/^```/) state = 2; next }
state == 2 && /^## / { flush(); state = 3 }
state == 2 {
  if ($0 == "") { flush(); next }
  paragraph = paragraph $0 "\n"
  next
}
{ print }
