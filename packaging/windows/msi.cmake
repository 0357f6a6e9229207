# Builds hourmill-VERSION-x64.msi with wixl from hourmill.wxs and the files of the zip's folder:
#
#   cmake -DSETTINGS=build-windows/msi-settings.cmake [-DVERSION=1.1 -DOUTPUT=x.msi -DWORK=dir]
#         -P msi.cmake
#
# SETTINGS (written by cmake/windows.cmake) names wixl, the folder of files, the work folder,
# the version, the output and what the package says about itself; VERSION, OUTPUT and WORK,
# when given, stand in for its own: one source gives the MSI of any version, built in a folder
# of its own.
cmake_minimum_required(VERSION 3.25)
foreach(given VERSION OUTPUT WORK)
  if(DEFINED ${given})
    set(given_${given} "${${given}}")
  endif()
endforeach()
include(${SETTINGS})
foreach(given VERSION OUTPUT WORK)
  if(DEFINED given_${given})
    set(${given} "${given_${given}}")
  endif()
endforeach()

# One product code per version, the same each time that version is built. The namespace is
# HourMill's for good: another would give every released version another code.
string(UUID product_code NAMESPACE 2C7C0B4E-5B0D-4C55-9E0A-6B3F1E9A7D21 NAME "HourMill ${VERSION}"
       TYPE SHA1 UPPER)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
configure_file(${WXS} ${WORK}/hourmill.wxs COPYONLY)
configure_file(${ICON} ${WORK}/hourmill.ico COPYONLY)
file(RELATIVE_PATH files ${WORK} ${FILES})

# Beside the program, every file of the folder but the program itself, one component each, so
# that an upgrade and an uninstall treat each file on its own.
set(fragment "")
set(refs "")
set(languages "")
set(folders "")
file(GLOB_RECURSE names RELATIVE ${FILES} ${FILES}/*)
list(SORT names)
set(bytes 0)
foreach(name IN LISTS names)
  file(SIZE ${FILES}/${name} size)
  math(EXPR bytes "${bytes} + ${size}")
endforeach()
math(EXPR size_kb "(${bytes} + 1023) / 1024")
foreach(name IN LISTS names)
  if(name STREQUAL "hourmill.exe")
    continue()
  endif()
  get_filename_component(dir ${name} DIRECTORY)
  get_filename_component(leaf ${name} NAME)
  if(dir STREQUAL "")
    set(directory INSTALLDIR)
  elseif(dir STREQUAL "help")
    set(directory HELPDIR)
  elseif(dir MATCHES "^help/([A-Za-z_]+)$")
    # A language's help pages, in their folder beside the English ones.
    set(language ${CMAKE_MATCH_1})
    string(MAKE_C_IDENTIFIER "HELPDIR_${language}" directory)
    if(NOT language IN_LIST languages)
      list(APPEND languages ${language})
      string(APPEND folders "      <Directory Id=\"${directory}\" Name=\"${language}\"/>\n")
    endif()
  else()
    message(FATAL_ERROR "msi.cmake: no folder of the installer for ${name}")
  endif()
  string(MAKE_C_IDENTIFIER "f_${name}" id)
  string(APPEND fragment
         "    <DirectoryRef Id=\"${directory}\">\n"
         "      <Component Id=\"${id}\" Guid=\"*\" Win64=\"yes\">\n"
         "        <File Id=\"${id}\" Name=\"${leaf}\" Source=\"${files}/${name}\" KeyPath=\"yes\"/>\n"
         "      </Component>\n"
         "    </DirectoryRef>\n")
  string(APPEND refs "      <ComponentRef Id=\"${id}\"/>\n")
endforeach()
file(WRITE ${WORK}/files.wxs
     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
     "<Wix xmlns=\"http://schemas.microsoft.com/wix/2006/wi\">\n  <Fragment>\n"
     "    <DirectoryRef Id=\"HELPDIR\">\n${folders}    </DirectoryRef>\n${fragment}"
     "    <ComponentGroup Id=\"Files\">\n${refs}    </ComponentGroup>\n  </Fragment>\n</Wix>\n")

execute_process(
  COMMAND ${WIXL} -a x64 -D Version=${VERSION} -D ProductCode=${product_code}
          -D "Manufacturer=${MANUFACTURER}" -D "Summary=${SUMMARY}" -D "Homepage=${HOMEPAGE}"
          -D Files=${files} -D SizeKB=${size_kb} -o ${OUTPUT} hourmill.wxs files.wxs
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE failed)
if(failed)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "msi.cmake: wixl failed")
endif()
