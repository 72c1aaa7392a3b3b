// HTML fragments of the gallery page; the names between underscores are filled by script.js.

var mainTableTpl =
    "<table width=100% cellpadding=20 cellspacing=0 border=0 class='tab_color_main'>" +
    "<tr><td align=center class=bdesc><br>" +
    "<font class=bname><b>_GALLERYNAME_</b></font>" +
    "<br></td></tr></table>" +
    "<table cellpadding=0 cellspacing=20 border=0 class='tab_color_light'>" +
    "_TABLECONTENT_" +
    "</table>" +
    "_PAGENAVIGATOR_<br>";

var rowTpl = "<TR>_ROWCONTENT_</TR>";

var colTpl =
    "<TD valign=top  width=_WIDTH_ class=bdesc>" +
    "<table width=_WIDTH_ height=_HEIGHT_ cellpadding=3 cellspacing=1 border=0 class='tab_color_photo'><tr>" +
    "<td width=100% height=65% align=center valign=middle class='tab_color_photo_td'>" +
    "<A HREF='?level=2&obj=_IMAGEFILE_&page=_PAGE_'><IMG SRC='p/_IMAGEFILE_' border=0 ALT='_DESCRIPTION_'></A>" +
    "</td></tr></table>" +
    "_DESCRIPTION_" +
    "</TD>";

var objectTpl =
    "<table width=100% cellpadding=20 cellspacing=0 border=0 class='tab_color_main'>" +
    "<tr><td align=center class=bdesc><br>" +
    "<font class=bname><b>_GALLERYNAME_</b></font>" +
    "<br><br></td></tr>" +
    "</table>" +
    "<table cellpadding=0 cellspacing=20 border=0 class='tab_color_light'>" +
    "<tr><td>_OBJECTNAVIGATOR_</td></tr></table>" +
    "<table cellpadding=0 cellspacing=20 border=0 class='tab_color_light'>" +
    "<TR><TD valign=top class=blink>" +
    "<table width=100% height=100% cellpadding=7 cellspacing=1 border=0 class='tab_color_photo'>" +
    "<tr><td width=100% height=100% align=center valign=middle class='tab_color_photo_td'>" +
    "_OBJECT_" +
    "</td></tr></table><br>" +
    "_LINKTOVIDEO_<br>" +
    "_DESCRIPTION_" +
    "</td></tr></table>";

var imageTpl = "<a href='?level=_LEVEL_&page=_PAGE_&obj=_OBJ_'><img src='_DIR_/_IMAGEFILE_' border=0></a>";

var videoTpl =
    "<embed type='application/x-shockwave-flash' " +
    "src='a/mediaplayer.swf' " +
    "width='_WIDTH_' " +
    "height='_HEIGHT_' " +
    "quality='high' " +
    "allowfullscreen='true' " +
    "flashvars='width=_WIDTH_&height=_HEIGHT_&file=../w/_FLASHVIDEO_&image=../w/_IMAGEFILE_'/>";
