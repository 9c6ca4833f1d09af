# Localisable texts.
#
# translations/lattimo.ts is the catalogue of every text the code marks for translation
# (tr(), QCoreApplication::translate("Context", "text"), QT_TRANSLATE_NOOP, QT_TR_NOOP), in
# English only. It is committed and refreshed on request, never by the normal build:
#
#   cmake --build build --target lattimo_lupdate
#
# (the GUI test Translations.CatalogueIsWhatLupdateExtractsFromTheSources fails until it is).
# A translation is a file beside it named for its language (translations/lattimo_de.ts: a
# copy of lattimo.ts whose TS element says language="de"). The same target refreshes those, and
# the build turns each into a .qm under the resource folder ":/i18n" of latkit, where the
# application looks for the system locale's at start-up (Core/App/LatTranslations.h).
find_package(Qt6 6.4 REQUIRED COMPONENTS LinguistTools)

set(LAT_TRANSLATIONS_DIR ${PROJECT_SOURCE_DIR}/translations)
file(GLOB LAT_TRANSLATED_TS CONFIGURE_DEPENDS ${LAT_TRANSLATIONS_DIR}/lattimo_*.ts)

# Every source of the application, headers included: lupdate learns the classes (and their
# Q_OBJECT) from them.
file(GLOB_RECURSE LAT_TRANSLATABLE_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/LatKit/*.cpp ${PROJECT_SOURCE_DIR}/LatKit/*.h
  ${PROJECT_SOURCE_DIR}/LatApp/*.cpp ${PROJECT_SOURCE_DIR}/LatApp/*.h)

# Relative locations keep a regenerated file's diff to the texts that changed. The English
# catalogue only mirrors the code, so what the code no longer has goes; a translation keeps
# it, marked obsolete, for the translator to reuse.
set(_lupdate_sources
  SOURCES ${LAT_TRANSLATABLE_SOURCES}
  INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/LatKit ${PROJECT_SOURCE_DIR}/LatApp)
qt_add_lupdate(lattimo_catalogue NO_GLOBAL_TARGET
  TS_FILES ${LAT_TRANSLATIONS_DIR}/lattimo.ts ${_lupdate_sources}
  OPTIONS -locations relative -no-obsolete)
add_custom_target(lattimo_lupdate)
add_dependencies(lattimo_lupdate lattimo_catalogue_lupdate)
if(LAT_TRANSLATED_TS)
  qt_add_lupdate(lattimo_translations NO_GLOBAL_TARGET
    TS_FILES ${LAT_TRANSLATED_TS} ${_lupdate_sources}
    OPTIONS -locations relative)
  add_dependencies(lattimo_lupdate lattimo_translations_lupdate)
endif()

if(LAT_TRANSLATED_TS)
  set_source_files_properties(${LAT_TRANSLATED_TS} PROPERTIES OUTPUT_LOCATION ${CMAKE_BINARY_DIR}/i18n)
  qt_add_lrelease(latkit TS_FILES ${LAT_TRANSLATED_TS} QM_FILES_OUTPUT_VARIABLE LAT_QM_FILES NO_GLOBAL_TARGET)
  lat_add_resources(latkit lat_i18n "/i18n" ${CMAKE_BINARY_DIR}/i18n ${LAT_QM_FILES})
endif()
