# SPDX-License-Identifier: GPL-2.0-or-later
# Writes the machine-readable (DEP-5) copyright file of the installed
# program from the maps' credits, so that the two always agree:
#   cmake -DCREDITS=<Bitmaps/credits.txt> -DOUT=<copyright> -P copyright.cmake
#
# credits.txt names each package file a map was converted from, followed by
# an indented line of its credit. A credit that names its licence ("public
# domain", "CC BY-SA", "GPL-2+") is under it; one that does not is under the
# licence of the package it came from.
cmake_minimum_required(VERSION 3.25)

# The licence short name a credit gives; empty when it names none.
function(licence_named_in credit out)
  string(TOLOWER "${credit}" lower)
  if(lower MATCHES "cc by-sa")
    set(name "CC-BY-SA")
  elseif(lower MATCHES "cc by")
    set(name "CC-BY")
  elseif(lower MATCHES "public domain|not copyrighted")
    set(name "public-domain")
  elseif(lower MATCHES "lgpl")
    set(name "LGPL-2.1+")
  elseif(lower MATCHES "gpl")
    set(name "GPL-2+")
  else()
    set(name "")
  endif()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# The licence of each package's own files, from its copyright file.
function(licence_of_package credit out)
  if(credit MATCHES "from stellarium-data$")
    set(name "GPL-2+")
  elseif(credit MATCHES "from marble-qt-data$")
    set(name "LGPL-2.1+")
  elseif(credit MATCHES "from xplanet-images$")
    set(name "GPL-2+")
  else()
    message(FATAL_ERROR "${CREDITS}: no licence known for \"${credit}\"")
  endif()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

file(STRINGS "${CREDITS}" lines ENCODING UTF-8)
set(licences "")
set(copyrightLines "")
set(listing "")
set(source "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ].*):$")
    set(source "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  (.+)$" AND NOT source STREQUAL "")
    set(credit "${CMAKE_MATCH_1}")
    licence_named_in("${credit}" licence)
    if(licence STREQUAL "")
      licence_of_package("${credit}" licence)
    endif()
    list(APPEND licences "${licence}")
    # Credits hold semicolons, so they are gathered in a text, not a list.
    string(FIND "${copyrightLines}" "${credit}\n" known)
    if(known EQUAL -1)
      string(APPEND copyrightLines "${credit}\n")
    endif()
    string(APPEND listing " ${source}:\n  ${licence}; ${credit}\n")
    set(source "")
  endif()
endforeach()
if(listing STREQUAL "")
  message(FATAL_ERROR "${CREDITS} names no map")
endif()
list(REMOVE_DUPLICATES licences)
list(SORT licences)
list(JOIN licences " and " licenceExpression)
string(STRIP "${copyrightLines}" copyrightLines)
string(REPLACE "\n" "\n           " copyrightLines "${copyrightLines}")

# The texts of the licences the maps are under, each once.
set(texts [=[
License: GPL-2+
 This program is free software; you can redistribute it and/or modify it
 under the terms of the GNU General Public License as published by the Free
 Software Foundation; either version 2 of the License, or (at your option)
 any later version.
 .
 This program is distributed in the hope that it will be useful, but
 WITHOUT ANY WARRANTY; without even the implied warranty of MERCHANTABILITY
 or FITNESS FOR A PARTICULAR PURPOSE. See the GNU General Public License for
 more details.
 .
 On Debian systems, the complete text of the GNU General Public License
 version 2 can be found in "/usr/share/common-licenses/GPL-2".
]=])
set("text_LGPL-2.1+" [=[
License: LGPL-2.1+
 This library is free software; you can redistribute it and/or modify it
 under the terms of the GNU Lesser General Public License as published by
 the Free Software Foundation; either version 2.1 of the License, or (at
 your option) any later version.
 .
 On Debian systems, the complete text of the GNU Lesser General Public
 License version 2.1 can be found in "/usr/share/common-licenses/LGPL-2.1".
]=])
set("text_CC-BY-SA" [=[
License: CC-BY-SA
 Creative Commons Attribution-ShareAlike: you may share and adapt the work,
 also commercially, as long as you give credit, name the licence and
 indicate changes, and distribute your contributions under the same
 licence. The full text: https://creativecommons.org/licenses/by-sa/3.0/
]=])
set("text_CC-BY" [=[
License: CC-BY
 Creative Commons Attribution: you may share and adapt the work, also
 commercially, as long as you give credit, name the licence and indicate
 changes. The full text: https://creativecommons.org/licenses/by/4.0/
]=])
set("text_public-domain" [=[
License: public-domain
 The work is in the public domain (works of NASA and of the USGS are not
 copyrighted in the United States); no permission is needed to use it.
]=])
foreach(name IN LISTS licences)
  if(DEFINED "text_${name}")
    string(APPEND texts "\n${text_${name}}")
  endif()
endforeach()

file(WRITE "${OUT}" "\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Heliovex
Upstream-Contact: The Heliovex developers <developers@heliovex.org>
Source: https://heliovex.org

Files: *
Copyright: 2026 The Heliovex developers
License: GPL-2+
Comment: The program, its worlds, the maps that its world generator draws
 and the window's pictures.

Files: Bitmaps/*
Copyright: ${copyrightLines}
License: ${licenceExpression}
Comment: The worlds' maps, installed in share/heliovex/Bitmaps/. Each map
 converted from a file of a Debian package is under that file's licence;
 the files, their licences and credits are:
 .
${listing}
${texts}")
